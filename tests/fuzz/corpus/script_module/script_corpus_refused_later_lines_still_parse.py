# expect: 22 23 13
class A: pass
def f(*a): pass
x = ...
y = 1
