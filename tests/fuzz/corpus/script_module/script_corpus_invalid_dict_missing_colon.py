# expect: 15
d = {1: 2, 3}
