# expect: 23
g = lambda *a: 0
