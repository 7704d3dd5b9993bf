###### Precompiled headers
pch/x86_64/app.gch: EXPORT_ARCH_ARGS = -arch x86_64

pch/x86_64/app.gch: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_x86_64)

pch/x86_64/app.gch: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_x86_64)

pch/x86_64/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/x86_64/app.gch.cpp
	rm -f pch/x86_64/app.gch
	$(CC) $(CFLAGS) $(INCPATH) -x c-header -c stable.h -o pch/x86_64/app.gch

pch/arm64/app.gch: EXPORT_ARCH_ARGS = -arch arm64

pch/arm64/app.gch: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_arm64)

pch/arm64/app.gch: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_arm64)

pch/arm64/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/arm64/app.gch.cpp
	rm -f pch/arm64/app.gch
	$(CC) $(CFLAGS) $(INCPATH) -x c-header -c stable.h -o pch/arm64/app.gch

pch/x86_64/app.gch: EXPORT_ARCH_ARGS = -arch x86_64

pch/x86_64/app.gch: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_x86_64)

pch/x86_64/app.gch: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_x86_64)

pch/x86_64/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/x86_64/app.gch.cpp
	rm -f pch/x86_64/app.gch
	$(CXX) $(CXXFLAGS) $(INCPATH) -pch-create pch/x86_64/app.gch -c pch/x86_64/app.gch.cpp

pch/arm64/app.gch: EXPORT_ARCH_ARGS = -arch arm64

pch/arm64/app.gch: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_arm64)

pch/arm64/app.gch: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_arm64)

pch/arm64/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/arm64/app.gch.cpp
	rm -f pch/arm64/app.gch
	$(CXX) $(CXXFLAGS) $(INCPATH) -pch-create pch/arm64/app.gch -c pch/x86_64/app.gch.cpp

pch/x86_64/app.gch: EXPORT_ARCH_ARGS = -arch x86_64

pch/x86_64/app.gch: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_x86_64)

pch/x86_64/app.gch: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_x86_64)

pch/x86_64/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/x86_64/app.gch.cpp
	rm -f pch/x86_64/app.gch
	$(CC) $(CFLAGS) $(INCPATH) -objc app

pch/arm64/app.gch: EXPORT_ARCH_ARGS = -arch arm64

pch/arm64/app.gch: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_arm64)

pch/arm64/app.gch: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_arm64)

pch/arm64/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/arm64/app.gch.cpp
	rm -f pch/arm64/app.gch
	$(CC) $(CFLAGS) $(INCPATH) -objc app

pch/x86_64/app.gch: EXPORT_ARCH_ARGS = -arch x86_64

pch/x86_64/app.gch: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_x86_64)

pch/x86_64/app.gch: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_x86_64)

pch/x86_64/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/x86_64/app.gch.cpp
	rm -f pch/x86_64/app.gch
	$(CXX) $(CXXFLAGS) $(INCPATH) -never

pch/arm64/app.gch: EXPORT_ARCH_ARGS = -arch arm64

pch/arm64/app.gch: EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_arm64)

pch/arm64/app.gch: EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_arm64)

pch/arm64/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/arm64/app.gch.cpp
	rm -f pch/arm64/app.gch
	$(CXX) $(CXXFLAGS) $(INCPATH) -never

