####### Compiler, tools and options

CC            = cc
CXX           = c++
DEFINES       = -DA -DB=1
CFLAGS        = -O2 $(DEFINES)
CXXFLAGS      = -O2 -EHsc $(DEFINES)
INCPATH       = -I. -Iinc -I"c:/my inc" -I@DATA@\mkspecs\linux-g++ 
LINKER        = link
LFLAGS        = /NOLOGO
LIBS          = kernel.lib /LIBPATH:c:\sdk   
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

OBJECTS_DIR   = obj

####### Files

SOURCES       = main.cpp \
		util.cpp 
OBJECTS       = obj\main.obj \
		obj\util.obj

DIST          =  util.h main.cpp \
		util.cpp
COBBLE_TARGET = hello
DESTDIR        =  #avoid trailing-slash linebreak
TARGET         = hello.exe
DESTDIR_TARGET = hello.exe

####### Build rules


cobble: FORCE
	@$(COBBLE) p0.pro

cobble_all: FORCE

dist:
	$(ZIP) hello.zip $(SOURCES) $(DIST) @DATA@\mkspecs\features\spec_pre.prf @DATA@\mkspecs\linux-g++\cobble.conf @DATA@\mkspecs\features\spec_post.prf @DATA@\mkspecs\features\default_pre.prf @DATA@\mkspecs\features\default_post.prf p0.pro  

clean: compiler_clean 
	-$(DEL_FILE) obj\main.obj obj\util.obj

distclean: clean 
	-$(DEL_FILE) $(DESTDIR_TARGET)

compiler_clean: 



