# expect: 22
def g():
    yield 1
