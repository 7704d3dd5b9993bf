###### Precompiled headers
pch/app.gch/c: stable.h 
	@test -d pch/app.gch/ || mkdir -p pch/app.gch/
	$(CC) $(CFLAGS) $(INCPATH) -x c-header -c stable.h -o pch/app.gch/c

pch/app.gch/c++: stable.h 
	@test -d pch/app.gch/ || mkdir -p pch/app.gch/
	$(CXX) $(CXXFLAGS) $(INCPATH) -x c++-header -c stable.h -o pch/app.gch/c++

