# expect: 12
f(a, x for x in y)
