# Calls and names: method attributes chosen by a branch, defaults of functions that builtins call back, globals spelled like builtins, comprehension variables named like modules.
s = "Mixed Case"
for flag in [True, False]:
    print((s.upper if flag else s.lower)())
f = None
print((f or s.upper)(), (s.title and s.swapcase)())
words = ["b", "a", "c"]
print(([].append if False else words.copy)())
xs = [13, 4, 27, 8, 11]
print(sorted(xs, key=lambda v, k=10: v % k))
ys = list(xs)
ys.sort(key=lambda v, k=7: v % k, reverse=True)
print(ys)
print(min(xs, key=lambda v, k=5: v % k), max(xs, key=lambda v, k=5: (v % k, v)))
print(list(map(lambda v, k=3: v * k, xs)), list(filter(lambda v, k=2: v % k, xs)))
def scaled(v, by=100):
    return v * by
print(list(map(scaled, [1, 2])))
log = []
def reset():
    global log
    log = ["reset"]
def note(text):
    global log
    log = log + [text]
reset()
note("one")
print(log)
max = 0
def bump():
    global max
    max = max + 1
bump()
bump()
print(max)
rows = [{"k": 1}, {"k": 2}]
print([math.get("k") for math in rows])
print({random["k"] for random in rows}, [time for time in range(3)])
def inner_shadow(items):
    return [math.get("k", 0) * 2 for math in items]
print(inner_shadow(rows))
