###### Precompiled headers
pch/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/app.gch.cpp
	rm -f pch/app.gch
	$(CC) $(CFLAGS) $(INCPATH) -x c-header -c stable.h -o pch/app.gch

pch/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/app.gch.cpp
	rm -f pch/app.gch
	$(CXX) $(CXXFLAGS) $(INCPATH) -pch-create pch/app.gch -c pch/app.gch.cpp -o app.gch.o

pch/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/app.gch.cpp
	rm -f pch/app.gch
	$(CC) $(CFLAGS) $(INCPATH) -objc app

pch/app.gch: stable.h 
	echo "// Automatically generated, do not modify" > pch/app.gch.cpp
	rm -f pch/app.gch
	$(CXX) $(CXXFLAGS) $(INCPATH) -never

