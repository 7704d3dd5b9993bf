first: make_first
include common.mk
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
		sub-b


sub-a: FORCE
	cd a/ && $(MAKE) -f Makefile
sub-a-make_first: FORCE
	cd a/ && $(MAKE) -f Makefile 
sub-a-all: FORCE
	cd a/ && $(MAKE) -f Makefile all
sub-a-clean: FORCE
	cd a/ && $(MAKE) -f Makefile clean
sub-a-distclean: FORCE
	cd a/ && $(MAKE) -f Makefile distclean
sub-a-install_subtargets: FORCE
	cd a/ && $(MAKE) -f Makefile install
sub-a-uninstall_subtargets: FORCE
	cd a/ && $(MAKE) -f Makefile uninstall
sub-b: FORCE
	cd b/ && $(MAKE) -f Makefile
sub-b-make_first: FORCE
	cd b/ && $(MAKE) -f Makefile 
sub-b-all: FORCE
	cd b/ && $(MAKE) -f Makefile all
sub-b-clean: FORCE
	cd b/ && $(MAKE) -f Makefile clean
sub-b-distclean: FORCE
	cd b/ && $(MAKE) -f Makefile distclean
sub-b-install_subtargets: FORCE
	cd b/ && $(MAKE) -f Makefile install
sub-b-uninstall_subtargets: FORCE
	cd b/ && $(MAKE) -f Makefile uninstall

Makefile: p4.pro @DATA@/mkspecs/linux-g++/cobble.conf @DATA@/mkspecs/features/spec_pre.prf \
		@DATA@/mkspecs/linux-g++/cobble.conf \
		@DATA@/mkspecs/features/spec_post.prf \
		@DATA@/mkspecs/features/default_pre.prf \
		@DATA@/mkspecs/features/default_post.prf \
		p4.pro
	$(COBBLE) -o Makefile p4.pro
@DATA@/mkspecs/features/spec_pre.prf:
@DATA@/mkspecs/linux-g++/cobble.conf:
@DATA@/mkspecs/features/spec_post.prf:
@DATA@/mkspecs/features/default_pre.prf:
@DATA@/mkspecs/features/default_post.prf:
p4.pro:
cobble: FORCE
	@$(COBBLE) -o Makefile p4.pro

cobble_all: FORCE

make_first: sub-b-make_first extra FORCE
all: sub-a-all sub-b-all extra FORCE
clean: sub-a-clean sub-b-clean  FORCE
	-$(DEL_FILE) x.o
	-$(DEL_FILE) y.o
distclean: sub-a-distclean sub-b-distclean  FORCE
	-$(DEL_FILE) Makefile
	-$(DEL_FILE) junk
install_subtargets: sub-a-install_subtargets FORCE
uninstall_subtargets: sub-a-uninstall_subtargets FORCE
install:install_subtargets  FORCE

uninstall: uninstall_subtargets FORCE

FORCE:

