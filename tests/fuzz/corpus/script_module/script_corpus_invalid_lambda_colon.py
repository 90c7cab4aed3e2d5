# expect: 15
f = lambda x 0
