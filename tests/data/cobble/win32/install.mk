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
DESTDIR        =  #avoid trailing-slash linebreak
TARGET         = core.dll
DESTDIR_TARGET = core.dll

####### Build rules


cobble: FORCE
	@$(COBBLE) p8.pro

cobble_all: FORCE

dist:
	$(ZIP) core.zip $(SOURCES) $(DIST) @DATA@\mkspecs\features\spec_pre.prf @DATA@\mkspecs\linux-g++\cobble.conf @DATA@\mkspecs\features\spec_post.prf @DATA@\mkspecs\features\default_pre.prf @DATA@\mkspecs\features\default_post.prf p8.pro  

clean: compiler_clean 
	-$(DEL_FILE) a.obj

distclean: clean 
	-$(DEL_FILE) $(DESTDIR_TARGET)

compiler_clean: 



####### Compile

a.obj: a.cpp 

####### Install

install_target: first FORCE
	@if not exist $(INSTALL_ROOT)\opt\lib mkdir $(INSTALL_ROOT)\opt\lib & if not exist $(INSTALL_ROOT)\opt\lib exit 1
	$(INSTALL_FILE) $(DESTDIR)core.lib $(INSTALL_ROOT)\opt\lib\core.lib
	$(INSTALL_FILE) $(DESTDIR_TARGET) $(INSTALL_ROOT)\opt\lib\core.dll

uninstall_target: FORCE
	-$(DEL_FILE) $(INSTALL_ROOT)\opt\lib\core.lib 
	 -$(DEL_FILE) $(INSTALL_ROOT)\opt\lib\core.dll
	-$(DEL_DIR) $(INSTALL_ROOT)\opt\lib 


install_dlltarget: first FORCE
	@if not exist $(INSTALL_ROOT)\opt\bin mkdir $(INSTALL_ROOT)\opt\bin & if not exist $(INSTALL_ROOT)\opt\bin exit 1
	$(INSTALL_FILE) $(DESTDIR_TARGET) $(INSTALL_ROOT)\opt\bin\core.dll

uninstall_dlltarget: FORCE
	-$(DEL_FILE) $(INSTALL_ROOT)\opt\bin\core.dll
	-$(DEL_DIR) $(INSTALL_ROOT)\opt\bin 


install: install_target install_dlltarget  FORCE

uninstall: uninstall_target uninstall_dlltarget  FORCE

FORCE:

