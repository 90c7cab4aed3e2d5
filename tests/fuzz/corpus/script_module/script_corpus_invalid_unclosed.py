# expect: 10 12
x = (1, 2
