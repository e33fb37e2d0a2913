2 1 F T T T 2
  I1  I2  O1
   0   1   1
   1   1   0
