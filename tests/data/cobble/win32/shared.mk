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

SOURCES       = a.cpp 
OBJECTS       = a.obj

DIST          =   a.cpp
COBBLE_TARGET = core
DESTDIR        = lib\ #avoid trailing-slash linebreak
TARGET         = core.dll
DESTDIR_TARGET = lib\core.dll

####### Build rules

	-$(COPY_FILE) $(DESTDIR_TARGET) bin\
	-$(COPY_FILE) $(DESTDIR_TARGET) c:\other

cobble: FORCE
	@$(COBBLE) p3.pro

cobble_all: FORCE

dist:
	$(ZIP) core.zip $(SOURCES) $(DIST) @DATA@\mkspecs\features\spec_pre.prf @DATA@\mkspecs\linux-g++\cobble.conf @DATA@\mkspecs\features\spec_post.prf @DATA@\mkspecs\features\default_pre.prf @DATA@\mkspecs\features\default_post.prf p3.pro  

clean: compiler_clean 
	-$(DEL_FILE) a.obj

distclean: clean 
	-$(DEL_FILE) bin\core.dll c:\other\core.dll
	-$(DEL_FILE) $(DESTDIR_TARGET)

compiler_clean: 



