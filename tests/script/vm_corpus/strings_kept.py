# Texts kept in globals and built up at module level: strs that share the bytes of one text keep their own, self-joins, keys, searches and indexes of the grown texts.
s = "q" * 70
s += "a"
t = s
s += "b"
t += "c"
u = s + "d"
v = s + "e"
print(len(s), len(t), s[-3:], t[-3:], u[-3:], v[-3:], s == t, s < t, u != v)
s += s
print(len(s), s[68:74], s[-4:], s.count("ab"), s.find("bq"))
words = {}
line = ""
for i in range(3000):
    line += "é" if i % 5 == 0 else str(i % 10)
    if i % 500 == 499:
        words[line] = i
        words[line[:10]] = -i
print(len(line), line[:12], line[-12:], line[2500], line[-1500:-1490], line.index("9é1"))
print(sorted(words.values())[:3], words[line[:10]], line in words, line[:-1] in words)
kept = [line]
line += "!"
print(kept[0][-3:], line[-3:], kept[0] == line[:-1], {kept[0]: 1}.get(line[:-1]))
pieces = []
for k in range(40):
    line += "xyz" * k
    pieces.append(line[-5:])
print(len(line), pieces[-3:], line.endswith("xyz" * 39), line.upper()[-6:])
empty = ""
long_text = "z" * 80
joined = [empty + w for w in ["a", "é", ""]] + [w + empty for w in ["b", long_text]]
print(joined[:4], len(joined[4]), (empty + line) is line, (line + "") is line, (empty + empty) == "")
