# expect: 18
1 = x
