# Functions: defaults, keyword arguments, recursion, returning several values, closures and lambdas reading values, functions as values.
def greet(name, greeting="Hello", punct="!"):
    return greeting + ", " + name + punct
print(greet("Ann"), greet("Bo", "Hi"), greet("Cy", punct="?"), greet(greeting="Yo", name="Di"))
def fact(n):
    return 1 if n <= 1 else n * fact(n - 1)
print([fact(n) for n in range(10)], fact(20))
def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)
print([fib(n) for n in range(15)])
def stats(values):
    return min(values), max(values), sum(values) / len(values)
lo, hi, mean = stats([4, 8, 15, 16, 23, 42])
print(lo, hi, mean)
def make_adder(k):
    def add(x):
        return x + k
    return add
add5 = make_adder(5)
add10 = make_adder(10)
print(add5(1), add10(1), make_adder(-1)(0))
def make_scaler(factor):
    return lambda v: v * factor
print([make_scaler(3)(v) for v in range(4)])
def apply_twice(f, x):
    return f(f(x))
print(apply_twice(add5, 0), apply_twice(lambda s: s + s, "ab"))
def no_return():
    pass
print(no_return())
counter = 0
def bump(by=1):
    global counter
    counter += by
    return counter
bump()
bump(5)
print(counter)
def hanoi(n, a, b, c, moves):
    if n == 0:
        return moves
    hanoi(n - 1, a, c, b, moves)
    moves.append(a + c)
    hanoi(n - 1, b, a, c, moves)
    return moves
print(hanoi(3, "A", "B", "C", []))
def gcd(a, b):
    while b:
        a, b = b, a % b
    return a
print(gcd(48, 36), gcd(17, 5))
ops = {"add": lambda a, b: a + b, "mul": lambda a, b: a * b}
print(ops["add"](2, 3), ops["mul"](2, 3), sorted(ops))
