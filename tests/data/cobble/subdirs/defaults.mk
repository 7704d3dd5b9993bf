first: make_first
include common.mk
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
FORCE:

