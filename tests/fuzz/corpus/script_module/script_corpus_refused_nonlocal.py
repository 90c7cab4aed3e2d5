# expect: 22
def f():
    x = 1
    def g():
        nonlocal x
