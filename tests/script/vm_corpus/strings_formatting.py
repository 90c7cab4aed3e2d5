# Formatting: f-strings with conversions and format specifications, the % operator and str.format.
name = "Ada"
n = 42
x = 3.14159
print(f"{name} is {n} years", f"{n:5d}|{n:<5}|{n:^5}|{n:>5}|", f"{x:.2f} {x:8.3f} {x:e} {x:g}")
print(f"{name!r} {name:>6} {name:*^9} {n:x} {n:o} {n:b} {n:#x} {n:08.3f}")
print(f"{1234567:,} {0.25:%} {-5:+d} {5:+d} {x:.0f} {1e20:g} {123.456:.1e}")
print(f"{n * 2} {name.lower()} {[1, 2][1]} {'q' + 'r'} {len(name)=}")
print(f"{{braces}} {n}{n}")
print("%d items at %.2f each" % (3, 1.5), "%s and %r" % ("a", "b"), "%5s|%-5s|" % ("x", "y"))
print("%x %o %e %g %%" % (255, 8, 12345.678, 0.0001), "%03d" % 7, "%+.1f" % 2.25)
print("%(a)s-%(b)d" % {"a": "key", "b": 5}, "%s" % [1, 2], "%c" % 65)
print("{} {}".format(1, 2), "{1} {0}".format("a", "b"), "{x}:{y}".format(x=1, y=2))
print("{:>6}|{:<6}|{:^6}".format("r", "l", "c"), "{:.3f}".format(2.0 / 3), "{0:,}".format(10 ** 9))
print("{0}{0}{1}".format("ab", "c"), "{:05d}".format(-42), "{!r}".format("q"), "{:%}".format(0.5))
rows = [("apple", 3, 0.5), ("kiwi", 12, 0.25), ("melon", 1, 2.75)]
for item, count, price in rows:
    print(f"{item:<8}{count:>4}{price:>8.2f}", "%-8s%4d%8.2f" % (item, count, price), "{:<8}{:>4}{:>8.2f}".format(item, count, price))
