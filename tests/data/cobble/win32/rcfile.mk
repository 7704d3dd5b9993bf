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
RES_FILE      = my.res
SED           = 
MOVE          = move

####### Output directory

OBJECTS_DIR   = . 

####### Files

SOURCES       = main.cpp 
OBJECTS       = main.obj

DIST          =   main.cpp
COBBLE_TARGET = given
DESTDIR        =  #avoid trailing-slash linebreak
TARGET         = given.exe
DESTDIR_TARGET = given.exe

####### Build rules


my.res: my.rc my.h
	rc -DX -fo my.res my.rc

cobble: FORCE
	@$(COBBLE) p7.pro

cobble_all: FORCE

dist:
	$(ZIP) given.zip $(SOURCES) $(DIST) @DATA@\mkspecs\features\spec_pre.prf @DATA@\mkspecs\linux-g++\cobble.conf @DATA@\mkspecs\features\spec_post.prf @DATA@\mkspecs\features\default_pre.prf @DATA@\mkspecs\features\default_post.prf p7.pro  

clean: compiler_clean 
	-$(DEL_FILE) main.obj
	-$(DEL_FILE) my.res

distclean: clean 
	-$(DEL_FILE) $(DESTDIR_TARGET)

compiler_clean: 



####### Compile

main.obj: main.cpp 

####### Install

install:  FORCE

uninstall:  FORCE

FORCE:

