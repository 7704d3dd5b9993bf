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
RES_FILE      = obj\iconic_resource.res
SED           = 
MOVE          = move

####### Output directory

OBJECTS_DIR   = obj

####### Files

SOURCES       = main.cpp 
OBJECTS       = obj\main.obj

DIST          =   main.cpp
COBBLE_TARGET = iconic
DESTDIR        =  #avoid trailing-slash linebreak
TARGET         = iconic.exe
DESTDIR_TARGET = iconic.exe

####### Build rules


obj\iconic_resource.res: iconic_resource.rc app.ico
	rc $(DEFINES) -fo obj\iconic_resource.res iconic_resource.rc

cobble: FORCE
	@$(COBBLE) p6.pro

cobble_all: FORCE

dist:
	$(ZIP) iconic.zip $(SOURCES) $(DIST) @DATA@\mkspecs\features\spec_pre.prf @DATA@\mkspecs\linux-g++\cobble.conf @DATA@\mkspecs\features\spec_post.prf @DATA@\mkspecs\features\default_pre.prf @DATA@\mkspecs\features\default_post.prf p6.pro  

clean: compiler_clean 
	-$(DEL_FILE) obj\main.obj
	-$(DEL_FILE) obj\iconic_resource.res

distclean: clean 
	-$(DEL_FILE) $(DESTDIR_TARGET)

compiler_clean: 



####### Compile

obj\main.obj: main.cpp 

####### Install

install:  FORCE

uninstall:  FORCE

FORCE:

