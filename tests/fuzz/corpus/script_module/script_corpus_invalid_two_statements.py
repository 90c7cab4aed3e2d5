# expect: 17
x = 1 y = 2
