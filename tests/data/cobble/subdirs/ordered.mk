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
		sub-a \
		sub-b \
		sub-c-c-pro


sub-a-cobble_all:  FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && $(COBBLE) -o Makefile ROOT/a/a.pro
	cd a/ && $(MAKE) -f Makefile cobble_all
sub-a: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile
sub-a-make_first-ordered: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile 
sub-a-make_first: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile 
sub-a-all-ordered: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile all
sub-a-all: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile all
sub-a-clean-ordered: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile clean
sub-a-clean: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile clean
sub-a-distclean-ordered: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile distclean
sub-a-distclean: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile distclean
sub-a-install_subtargets-ordered: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile install
sub-a-install_subtargets: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile install
sub-a-uninstall_subtargets-ordered: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile uninstall
sub-a-uninstall_subtargets: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -f Makefile uninstall
sub-b-cobble_all: sub-a-cobble_all FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && $(COBBLE) -o Makefile ROOT/b/b.pro
	cd b/ && $(MAKE) -f Makefile cobble_all
sub-b: sub-a FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile
sub-b-make_first-ordered: sub-a-make_first-ordered  FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile 
sub-b-make_first: sub-a-make_first FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile 
sub-b-all-ordered: sub-a-all-ordered  FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile all
sub-b-all: sub-a-all FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile all
sub-b-clean-ordered: sub-a-clean-ordered  FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile clean
sub-b-clean: sub-a-clean FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile clean
sub-b-distclean-ordered: sub-a-distclean-ordered  FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile distclean
sub-b-distclean: sub-a-distclean FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile distclean
sub-b-install_subtargets-ordered: sub-a-install_subtargets-ordered  FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile install
sub-b-install_subtargets: sub-a-install_subtargets FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile install
sub-b-uninstall_subtargets-ordered: sub-a-uninstall_subtargets-ordered  FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile uninstall
sub-b-uninstall_subtargets: sub-a-uninstall_subtargets FORCE
	@test -d b/ || mkdir -p b/
	cd b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/b/b.pro ) && $(MAKE) -f Makefile uninstall
sub-c-c-pro-cobble_all: sub-b-cobble_all FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && $(COBBLE) -o Makefile ROOT/c/c.pro
	cd c/ && $(MAKE) -f Makefile cobble_all
sub-c-c-pro: FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile
sub-c-c-pro-make_first-ordered: sub-b-make_first-ordered  FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile 
sub-c-c-pro-make_first: FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile 
sub-c-c-pro-all-ordered: sub-b-all-ordered  FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile all
sub-c-c-pro-all: FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile all
sub-c-c-pro-clean-ordered: sub-b-clean-ordered  FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile clean
sub-c-c-pro-clean: FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile clean
sub-c-c-pro-distclean-ordered: sub-b-distclean-ordered  FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile distclean
sub-c-c-pro-distclean: FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile distclean
sub-c-c-pro-install_subtargets-ordered: sub-b-install_subtargets-ordered  FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile install
sub-c-c-pro-install_subtargets: FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile install
sub-c-c-pro-uninstall_subtargets-ordered: sub-b-uninstall_subtargets-ordered  FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile uninstall
sub-c-c-pro-uninstall_subtargets: FORCE
	@test -d c/ || mkdir -p c/
	cd c/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/c/c.pro ) && $(MAKE) -f Makefile uninstall

Makefile: p1.pro @DATA@/mkspecs/linux-g++/cobble.conf @DATA@/mkspecs/features/spec_pre.prf \
		@DATA@/mkspecs/linux-g++/cobble.conf \
		@DATA@/mkspecs/features/spec_post.prf \
		@DATA@/mkspecs/features/default_pre.prf \
		@DATA@/mkspecs/features/default_post.prf \
		p1.pro
	$(COBBLE) -o Makefile p1.pro
@DATA@/mkspecs/features/spec_pre.prf:
@DATA@/mkspecs/linux-g++/cobble.conf:
@DATA@/mkspecs/features/spec_post.prf:
@DATA@/mkspecs/features/default_pre.prf:
@DATA@/mkspecs/features/default_post.prf:
p1.pro:
cobble: FORCE
	@$(COBBLE) -o Makefile p1.pro

cobble_all: sub-a-cobble_all sub-b-cobble_all sub-c-c-pro-cobble_all FORCE

make_first: sub-a-make_first-ordered sub-b-make_first-ordered sub-c-c-pro-make_first-ordered  FORCE
all: sub-a-all-ordered sub-b-all-ordered sub-c-c-pro-all-ordered  FORCE
clean: sub-a-clean-ordered sub-b-clean-ordered sub-c-c-pro-clean-ordered  FORCE
distclean: sub-a-distclean-ordered sub-b-distclean-ordered sub-c-c-pro-distclean-ordered  FORCE
	-$(DEL_FILE) Makefile
install_subtargets: sub-a-install_subtargets-ordered sub-b-install_subtargets-ordered sub-c-c-pro-install_subtargets-ordered FORCE
uninstall_subtargets: sub-a-uninstall_subtargets-ordered sub-b-uninstall_subtargets-ordered sub-c-c-pro-uninstall_subtargets-ordered FORCE
install:install_subtargets  FORCE

uninstall: uninstall_subtargets FORCE

FORCE:

