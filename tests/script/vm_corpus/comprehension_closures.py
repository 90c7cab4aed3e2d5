# Comprehension variables named like a local that a nested function captured: the comprehension's own variable never reaches the captured copy.
def list_shadow():
    n = 4
    def g():
        return n
    [n for n in range(3)]
    return g()
print(list_shadow())
def call_inside():
    k = 1
    def g():
        return k
    out = [g() for k in range(3)]
    return out, g()
print(call_inside())
def generator_shadow():
    k = 1
    def g():
        return k
    total = sum(g() + k for k in range(3))
    return total, g()
print(generator_shadow())
def dict_shadow():
    k = 1
    def g():
        return k
    d = {k: g() for k in range(3)}
    return d, g()
print(dict_shadow())
def parameter_shadow(k):
    def g():
        return k
    out = [g() * 10 + k for k in range(3)]
    return out, g()
print(parameter_shadow(7))
def set_and_nested(k):
    def g():
        return k
    s = {g() for k in range(3) for j in [k] if j >= 0}
    return sorted(s), g(), k
print(set_and_nested(5))
def rebinding_still_reaches():
    k = 1
    def g():
        return k
    k = 9
    out = [g() + k for k in range(2)]
    return out, g()
print(rebinding_still_reaches())
