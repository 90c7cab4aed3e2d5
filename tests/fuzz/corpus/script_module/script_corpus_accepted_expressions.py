a = 1 + 2 * 3 - 4 / 5 // 6 % 7
b = -a ** 2 + ~a - +a
c = a << 2 >> 1 | 3 & 4 ^ 5
d = a < b <= c > 0 >= -1 == 2 != 3
e = a is None or b is not None and not c
f = a in [1, 2] and b not in (3, 4)
g = 2 ** -1 ** 2
h = x if a else y if b else z
i = lambda: 0
j = lambda p, q=1: p + q
k = (lambda v: v)(3)
l = m @ n
o = a.b.c(1)[2].d
