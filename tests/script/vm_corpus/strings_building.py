# Building texts from pieces: f-string fields of every plain kind, the texts that need a description, joins and case maps of long and mixed texts.
big = 9223372036854775807
small = -9223372036854775807 - 1
for n in [0, 7, -7, 9, 10, 99, 100, 9999, 10000, 12345678, -1000000, big, small]:
    print(f"{n}", f"[{n}]", f"{n}{n}:{-n if n != small else 0}", len(f"{n}"))
flag = True
nothing = None
word = "héllo"
print(f"{flag}{not flag}|{nothing}|{word}{word}|{word}-{1}-{True}")
print(f"{1.5}|{[1, 'a']}|{(2,)}|{ {3: 'x'} }|{2.0 ** 70}|{word!r}")
parts = []
for i in range(300):
    parts.append(f"item{i}:{i * -3}é" if i % 7 == 0 else f"item{i}")
text = ",".join(parts)
print(len(text), text[:60], text[-40:])
line = ""
for i in range(200):
    line = f"{i}" if len(line) > 50 else f"{line}-{i}"
print(line)
mixed = "Grüne aus Köln, ÿes " * 5 + "and plain ASCII words that run past a word edge"
for s in [mixed, mixed.upper(), "x" * 9, "éa" * 8]:
    print(s.lower(), s.upper(), s.title(), s.swapcase(), s.capitalize())
print("|".join([mixed] * 3).count("|"), "".join(["é", "", "ab"] * 50))
def grow(n):
    s = ""
    kept = []
    for i in range(n):
        s += "ab" if i % 2 else "é"
        if i % 37 == 0:
            kept.append(s)
    t = s
    s += "-tail"
    t += "+other"
    return s[-12:], t[-12:], len(s), len(t), [len(k) for k in kept][-3:], kept[2][-4:]
print(grow(500))
def index_text(n):
    s = "aé€𝄞" * n
    picks = [s[i] for i in range(0, len(s), 97)]
    return len(s), "".join(picks), s[1001:1013], s[-7:], s[::250], s[400:10:-91]
print(index_text(300))
