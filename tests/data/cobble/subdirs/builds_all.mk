first: all
install: A-B-install
uninstall: A-uninstall B-uninstall 
SUBTARGETS    =  \
		A \
		B

A: FORCE
	$(MAKE) -f $(MAKEFILE).A
A-make_first: FORCE
	$(MAKE) -f $(MAKEFILE).A 
A-all: FORCE
	$(MAKE) -f $(MAKEFILE).A all
A-clean: FORCE
	$(MAKE) -f $(MAKEFILE).A clean
A-distclean: FORCE
	$(MAKE) -f $(MAKEFILE).A distclean
A-install: FORCE
	$(MAKE) -f $(MAKEFILE).A install
A-uninstall: FORCE
	$(MAKE) -f $(MAKEFILE).A uninstall
B: FORCE
	$(MAKE) -f $(MAKEFILE).B
B-make_first: FORCE
	$(MAKE) -f $(MAKEFILE).B 
B-all: FORCE
	$(MAKE) -f $(MAKEFILE).B all
B-clean: FORCE
	$(MAKE) -f $(MAKEFILE).B clean
B-distclean: FORCE
	$(MAKE) -f $(MAKEFILE).B distclean
B-install: FORCE
	$(MAKE) -f $(MAKEFILE).B install
B-uninstall: FORCE
	$(MAKE) -f $(MAKEFILE).B uninstall

A-B-install: FORCE
	$(MAKE) -f $(MAKEFILE).A install
	$(MAKE) -f $(MAKEFILE).B install

cobble_all: FORCE

make_first: A-make_first B-make_first  FORCE
all: A-all B-all  FORCE
clean: A-clean B-clean  FORCE
distclean: A-distclean B-distclean  FORCE
	-$(DEL_FILE) out.mk
FORCE:

$(MAKEFILE).A: out.mk
$(MAKEFILE).B: out.mk
