###### Precompiled headers
pch/app.gch/pre_c.gch: stable.h 
	@test -d pch/app.gch/ || mkdir -p pch/app.gch/
	$(CC) $(CFLAGS) $(INCPATH) -x c-header -c stable.h -o pch/app.gch/pre_c.gch

pch/app.gch/pre_c++.gch: stable.h 
	@test -d pch/app.gch/ || mkdir -p pch/app.gch/
	$(CXX) $(CXXFLAGS) $(INCPATH) -x c++-header -c stable.h -o pch/app.gch/pre_c++.gch

