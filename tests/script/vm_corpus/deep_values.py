# Values nested deeper than any fixed bound: equality, membership, text, ordering, hashing and keeping.
x = []
y = []
for i in range(300):
    x = [x]
    y = [y]
print(x == y, x in [y], x != y, [x] == [y])
s = []
for i in range(300):
    s = [s]
text = str(s)
print(len(text), text[:5], text[-5:])
t = ()
u = ()
for i in range(300):
    t = (t,)
    u = (u,)
print([t] < [u], [t] <= [u], t == u, t in {u})
d = {t: "found"}
print(d.get(u, "missing"), u in d)
node = None
for i in range(300):
    node = (i, node)
count = 0
while node is not None:
    count += 1
    node = node[1]
print(count)
k = {}
for i in range(300):
    k = {"k": k}
print(str(k)[:10], len(str(k)))
a = [1]
a.append(a)
print(a, str(a))
b = {"self": None}
b["self"] = b
print(b)
c = [1, 2]
print((c, [c, c]))
