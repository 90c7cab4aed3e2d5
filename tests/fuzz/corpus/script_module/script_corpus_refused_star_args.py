# expect: 23
def f(*args):
    pass
