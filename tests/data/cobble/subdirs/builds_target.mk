first: alpha
install: alpha-install
uninstall: alpha-uninstall
SUBTARGETS    =  \
		alpha \
		B

alpha: FORCE
	$(MAKE) -f $(MAKEFILE).A
alpha-make_first: FORCE
	$(MAKE) -f $(MAKEFILE).A 
alpha-all: FORCE
	$(MAKE) -f $(MAKEFILE).A all
alpha-clean: FORCE
	$(MAKE) -f $(MAKEFILE).A clean
alpha-distclean: FORCE
	$(MAKE) -f $(MAKEFILE).A distclean
alpha-install: FORCE
	$(MAKE) -f $(MAKEFILE).A install
alpha-uninstall: FORCE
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

cobble_all: FORCE

make_first: alpha-make_first B-make_first  FORCE
all: alpha-all B-all  FORCE
clean: alpha-clean B-clean  FORCE
distclean: alpha-distclean B-distclean  FORCE
	-$(DEL_FILE) out.mk
FORCE:

