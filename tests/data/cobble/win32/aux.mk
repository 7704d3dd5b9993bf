####### Compiler, tools and options

CC            = cc
CXX           = c++
DEFINES       = 
CFLAGS        = -O2 $(DEFINES)
CXXFLAGS      = -O2 -EHsc $(DEFINES)
INCPATH       = -I. -I@DATA@\mkspecs\linux-g++ 
LINKER        = link
LFLAGS        = /NOLOGO
LIBS          =    
COBBLE         = 
DEL_FILE      = del
CHK_DIR_EXISTS= 
MKDIR         = 
COPY          = 
COPY_FILE     = copy /y
COPY_DIR      = 
INSTALL_FILE  = 
INSTALL_PROGRAM = 
INSTALL_DIR   = 
ZVINSTALL      =  -install zvinstall
ZVINSTALL_PROGRAM =  -install zvinstall -exe
DEL_FILE      = del
SYMLINK       = 
DEL_DIR       = 
MOVE          = move
COMREG        = comreg
IDL           = midl
ZIP           = zip -r -9
DEF_FILE      = 
RES_FILE      = 
SED           = 
MOVE          = move

####### Output directory

OBJECTS_DIR   = . 

####### Files

SOURCES       =  
OBJECTS       = 

DIST          = README  
COBBLE_TARGET = 
DESTDIR        =  #avoid trailing-slash linebreak
TARGET         = docs
DESTDIR_TARGET = docs

####### Build rules

cobble: FORCE
	@$(COBBLE) p1.pro

cobble_all: FORCE

dist:
	$(ZIP) .zip $(SOURCES) $(DIST) @DATA@\mkspecs\features\spec_pre.prf @DATA@\mkspecs\linux-g++\cobble.conf @DATA@\mkspecs\features\spec_post.prf @DATA@\mkspecs\features\default_pre.prf @DATA@\mkspecs\features\default_post.prf p1.pro  

clean: compiler_clean 

distclean: clean 
	-$(DEL_FILE) $(DESTDIR_TARGET)

compiler_clean: 



