# expect: 22
def g():
    x = (yield)
