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

SOURCES       = "my main.cpp" 
OBJECTS       = "my main.obj"

DIST          =   "my main.cpp"
COBBLE_TARGET = tool
DESTDIR        = "c:\out dir\" #avoid trailing-slash linebreak
TARGET         = tool.exe
DESTDIR_TARGET = "c:\out dir\tool.exe"

####### Build rules


cobble: FORCE
	@$(COBBLE) p5.pro

cobble_all: FORCE

dist:
	$(ZIP) tool.zip $(SOURCES) $(DIST) @DATA@\mkspecs\features\spec_pre.prf @DATA@\mkspecs\linux-g++\cobble.conf @DATA@\mkspecs\features\spec_post.prf @DATA@\mkspecs\features\default_pre.prf @DATA@\mkspecs\features\default_post.prf p5.pro  

clean: compiler_clean 
	-$(DEL_FILE) "my main.obj"

distclean: clean 
	-$(DEL_FILE) $(DESTDIR_TARGET)

compiler_clean: 



