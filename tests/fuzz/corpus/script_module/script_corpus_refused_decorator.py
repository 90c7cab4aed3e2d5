# expect: 22
@wrap
def f():
    pass
