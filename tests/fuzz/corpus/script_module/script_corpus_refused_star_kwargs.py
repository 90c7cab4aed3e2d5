# expect: 23
def f(a, **kw):
    pass
