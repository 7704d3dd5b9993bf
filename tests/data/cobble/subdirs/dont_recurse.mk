first: make_first
COBBLE         = 
DEL_FILE      = 
CHK_DIR_EXISTS= 
MKDIR         = 
COPY          = 
COPY_FILE     = 
COPY_DIR      = 
INSTALL_FILE  = 
INSTALL_PROGRAM = 
INSTALL_DIR   = 
ZVINSTALL      =  -install zvinstall
ZVINSTALL_PROGRAM =  -install zvinstall -exe
DEL_FILE      = 
SYMLINK       = 
DEL_DIR       = 
MOVE          = 
SUBTARGETS    =  \
		sub-a


sub-a-cobble_all:  FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && $(COBBLE) -o Makefile ROOT/a/a.pro
sub-a: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile
sub-a-make_first: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile 
sub-a-all: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile all
sub-a-clean: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile clean
sub-a-distclean: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile distclean
sub-a-install_subtargets: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile install
sub-a-uninstall_subtargets: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile uninstall

Makefile: p3.pro @DATA@/mkspecs/linux-g++/cobble.conf @DATA@/mkspecs/features/spec_pre.prf \
		@DATA@/mkspecs/linux-g++/cobble.conf \
		@DATA@/mkspecs/features/spec_post.prf \
		@DATA@/mkspecs/features/default_pre.prf \
		@DATA@/mkspecs/features/default_post.prf \
		p3.pro
	$(COBBLE) -o Makefile p3.pro
@DATA@/mkspecs/features/spec_pre.prf:
@DATA@/mkspecs/linux-g++/cobble.conf:
@DATA@/mkspecs/features/spec_post.prf:
@DATA@/mkspecs/features/default_pre.prf:
@DATA@/mkspecs/features/default_post.prf:
p3.pro:
cobble: FORCE
	@$(COBBLE) -o Makefile p3.pro

cobble_all: sub-a-cobble_all FORCE

make_first: sub-a-make_first  FORCE
all: sub-a-all  FORCE
clean: sub-a-clean  FORCE
distclean: sub-a-distclean  FORCE
	-$(DEL_FILE) Makefile
install_subtargets: sub-a-install_subtargets FORCE
uninstall_subtargets: sub-a-uninstall_subtargets FORCE
install:install_subtargets  FORCE

uninstall: uninstall_subtargets FORCE

FORCE:

