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
TAR           = 
COMPRESS      = 
DISTNAME      = p01.0.0
DISTDIR = ROOT/.tmp/p01.0.0
SUBTARGETS    =  \
		sub-a \
		sub-top-pro \
		sub-src-b


sub-a-cobble_all:  FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && $(COBBLE) -o Makefile ROOT/a/a.pro
	cd a/ && $(MAKE) -f Makefile cobble_all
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
sub-top-pro-cobble_all:  FORCE
	$(COBBLE) -o Makefile.top ROOT/top.pro
	$(MAKE) -f Makefile.top cobble_all
sub-top-pro: FORCE
	( test -e Makefile.top || $(COBBLE) -o Makefile.top ROOT/top.pro ) && $(MAKE) -f Makefile.top
sub-top-pro-make_first: FORCE
	( test -e Makefile.top || $(COBBLE) -o Makefile.top ROOT/top.pro ) && $(MAKE) -f Makefile.top 
sub-top-pro-all: FORCE
	( test -e Makefile.top || $(COBBLE) -o Makefile.top ROOT/top.pro ) && $(MAKE) -f Makefile.top all
sub-top-pro-clean: FORCE
	( test -e Makefile.top || $(COBBLE) -o Makefile.top ROOT/top.pro ) && $(MAKE) -f Makefile.top clean
sub-top-pro-distclean: FORCE
	( test -e Makefile.top || $(COBBLE) -o Makefile.top ROOT/top.pro ) && $(MAKE) -f Makefile.top distclean
sub-top-pro-install_subtargets: FORCE
	( test -e Makefile.top || $(COBBLE) -o Makefile.top ROOT/top.pro ) && $(MAKE) -f Makefile.top install
sub-top-pro-uninstall_subtargets: FORCE
	( test -e Makefile.top || $(COBBLE) -o Makefile.top ROOT/top.pro ) && $(MAKE) -f Makefile.top uninstall
sub-src-b-cobble_all:  FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && $(COBBLE) -o Makefile ROOT/src/b/b.pro
	cd ROOT/b/ && $(MAKE) -f Makefile cobble_all
sub-src-b: FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/b/b.pro ) && $(MAKE) -f Makefile
sub-src-b-make_first: FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/b/b.pro ) && $(MAKE) -f Makefile 
sub-src-b-all: FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/b/b.pro ) && $(MAKE) -f Makefile all
sub-src-b-clean: FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/b/b.pro ) && $(MAKE) -f Makefile clean
sub-src-b-distclean: FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/b/b.pro ) && $(MAKE) -f Makefile distclean
sub-src-b-install_subtargets: FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/b/b.pro ) && $(MAKE) -f Makefile install
sub-src-b-uninstall_subtargets: FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/b/b.pro ) && $(MAKE) -f Makefile uninstall

Makefile: p0.pro @DATA@/mkspecs/linux-g++/cobble.conf @DATA@/mkspecs/features/spec_pre.prf \
		@DATA@/mkspecs/linux-g++/cobble.conf \
		@DATA@/mkspecs/features/spec_post.prf \
		@DATA@/mkspecs/features/default_pre.prf \
		@DATA@/mkspecs/features/default_post.prf \
		p0.pro
	$(COBBLE) -o Makefile p0.pro
@DATA@/mkspecs/features/spec_pre.prf:
@DATA@/mkspecs/linux-g++/cobble.conf:
@DATA@/mkspecs/features/spec_post.prf:
@DATA@/mkspecs/features/default_pre.prf:
@DATA@/mkspecs/features/default_post.prf:
p0.pro:
cobble: FORCE
	@$(COBBLE) -o Makefile p0.pro

cobble_all: sub-a-cobble_all sub-top-pro-cobble_all sub-src-b-cobble_all FORCE

make_first: sub-a-make_first sub-top-pro-make_first sub-src-b-make_first  FORCE
all: sub-a-all sub-top-pro-all sub-src-b-all  FORCE
clean: sub-a-clean sub-top-pro-clean sub-src-b-clean  FORCE
distclean: sub-a-distclean sub-top-pro-distclean sub-src-b-distclean  FORCE
	-$(DEL_FILE) Makefile
install_subtargets: sub-a-install_subtargets sub-top-pro-install_subtargets sub-src-b-install_subtargets FORCE
uninstall_subtargets: sub-a-uninstall_subtargets sub-top-pro-uninstall_subtargets sub-src-b-uninstall_subtargets FORCE
install:install_subtargets  FORCE

uninstall: uninstall_subtargets FORCE

FORCE:

dist: distdir FORCE
	(cd `dirname $(DISTDIR)` && $(TAR) $(DISTNAME).tar $(DISTNAME) && $(COMPRESS) $(DISTNAME).tar) && $(MOVE) `dirname $(DISTDIR)`/$(DISTNAME).tar.gz . && $(DEL_FILE) -r $(DISTDIR)

distdir: sub-a-distdir sub-top-pro-distdir sub-src-b-distdir FORCE
	@test -d $(DISTDIR) || mkdir -p $(DISTDIR)
	$(COPY_FILE) --parents README notes.txt $(DISTDIR)/

sub-a-distdir: FORCE
	@test -d a/ || mkdir -p a/
	cd a/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/a/a.pro ) && $(MAKE) -e -f Makefile distdir DISTDIR='$(subst ','\'',$(subst $$,$$$$,$(DISTDIR)))''/a'

sub-top-pro-distdir: FORCE
	( test -e Makefile.top || $(COBBLE) -o Makefile.top ROOT/top.pro ) && $(MAKE) -e -f Makefile.top distdir DISTDIR='$(subst ','\'',$(subst $$,$$$$,$(DISTDIR)))''/'

sub-src-b-distdir: FORCE
	@test -d ROOT/b/ || mkdir -p ROOT/b/
	cd ROOT/b/ && ( test -e Makefile || $(COBBLE) -o Makefile ROOT/src/b/b.pro ) && $(MAKE) -e -f Makefile distdir DISTDIR='$(subst ','\'',$(subst $$,$$$$,$(DISTDIR)))''ROOT/b'

