0 3 F T T T 2
  O1  O2  O3
   0   1   0
   1   0   0
