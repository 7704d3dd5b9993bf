###### Precompiled headers
pch/x86_64/app.gch/c: EXPORT_ARCH_ARGS = -arch x86_64

pch/x86_64/app.gch/c: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_x86_64)

pch/x86_64/app.gch/c: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_x86_64)

pch/x86_64/app.gch/c: stable.h 
	@test -d pch/x86_64/app.gch/ || mkdir -p pch/x86_64/app.gch/
	$(CC) $(CFLAGS) $(INCPATH) -x c-header -c stable.h -o pch/x86_64/app.gch/c

pch/arm64/app.gch/c: EXPORT_ARCH_ARGS = -arch arm64

pch/arm64/app.gch/c: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_arm64)

pch/arm64/app.gch/c: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_arm64)

pch/arm64/app.gch/c: stable.h 
	@test -d pch/arm64/app.gch/ || mkdir -p pch/arm64/app.gch/
	$(CC) $(CFLAGS) $(INCPATH) -x c-header -c stable.h -o pch/arm64/app.gch/c

pch/x86_64/app.gch/c++: EXPORT_ARCH_ARGS = -arch x86_64

pch/x86_64/app.gch/c++: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_x86_64)

pch/x86_64/app.gch/c++: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_x86_64)

pch/x86_64/app.gch/c++: stable.h 
	@test -d pch/x86_64/app.gch/ || mkdir -p pch/x86_64/app.gch/
	$(CXX) $(CXXFLAGS) $(INCPATH) -x c++-header -c stable.h -o pch/x86_64/app.gch/c++

pch/arm64/app.gch/c++: EXPORT_ARCH_ARGS = -arch arm64

pch/arm64/app.gch/c++: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_arm64)

pch/arm64/app.gch/c++: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_arm64)

pch/arm64/app.gch/c++: stable.h 
	@test -d pch/arm64/app.gch/ || mkdir -p pch/arm64/app.gch/
	$(CXX) $(CXXFLAGS) $(INCPATH) -x c++-header -c stable.h -o pch/arm64/app.gch/c++

