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
		sub-src-a


sub-src-a-cobble_all:  FORCE
	@test -d ROOT/a/ || mkdir -p ROOT/a/
	cd ROOT/a/ && $(COBBLE) -o Makefile ROOT/src/a/a.pro
	cd ROOT/a/ && $(MAKE) -f Makefile cobble_all
sub-src-a: FORCE
	@test -d ROOT/a/ || mkdir -p ROOT/a/
	cd ROOT/a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/a/a.pro ) && $(MAKE) -f Makefile
sub-src-a-make_first: FORCE
	@test -d ROOT/a/ || mkdir -p ROOT/a/
	cd ROOT/a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/a/a.pro ) && $(MAKE) -f Makefile 
sub-src-a-all: FORCE
	@test -d ROOT/a/ || mkdir -p ROOT/a/
	cd ROOT/a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/a/a.pro ) && $(MAKE) -f Makefile all
sub-src-a-clean: FORCE
	@test -d ROOT/a/ || mkdir -p ROOT/a/
	cd ROOT/a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/a/a.pro ) && $(MAKE) -f Makefile clean
sub-src-a-distclean: FORCE
	@test -d ROOT/a/ || mkdir -p ROOT/a/
	cd ROOT/a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/a/a.pro ) && $(MAKE) -f Makefile distclean
sub-src-a-install_subtargets: FORCE
	@test -d ROOT/a/ || mkdir -p ROOT/a/
	cd ROOT/a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/a/a.pro ) && $(MAKE) -f Makefile install
sub-src-a-uninstall_subtargets: FORCE
	@test -d ROOT/a/ || mkdir -p ROOT/a/
	cd ROOT/a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/a/a.pro ) && $(MAKE) -f Makefile uninstall

Makefile: p7.pro @DATA@/mkspecs/linux-g++/cobble.conf @DATA@/mkspecs/features/spec_pre.prf \
		@DATA@/mkspecs/linux-g++/cobble.conf \
		@DATA@/mkspecs/features/spec_post.prf \
		@DATA@/mkspecs/features/default_pre.prf \
		@DATA@/mkspecs/features/default_post.prf \
		p7.pro
	$(COBBLE) -o Makefile p7.pro
@DATA@/mkspecs/features/spec_pre.prf:
@DATA@/mkspecs/linux-g++/cobble.conf:
@DATA@/mkspecs/features/spec_post.prf:
@DATA@/mkspecs/features/default_pre.prf:
@DATA@/mkspecs/features/default_post.prf:
p7.pro:
cobble: FORCE
	@$(COBBLE) -o Makefile p7.pro

cobble_all: sub-src-a-cobble_all FORCE

make_first: sub-src-a-make_first  FORCE
all: sub-src-a-all  FORCE
clean: sub-src-a-clean  FORCE
distclean: sub-src-a-distclean  FORCE
	-$(DEL_FILE) Makefile
install_subtargets: sub-src-a-install_subtargets FORCE
uninstall_subtargets: sub-src-a-uninstall_subtargets FORCE
install:install_subtargets  FORCE

uninstall: uninstall_subtargets FORCE

FORCE:

