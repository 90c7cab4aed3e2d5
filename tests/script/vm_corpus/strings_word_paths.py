# Str methods over texts of every length around a word's eight bytes and the short-text limit: one-byte and short searches, splits, removals and swaps, ASCII strips and tests, with the lengths and indexes that count code points.
def texts():
    out = ["", "a", ",", ",,", "a,b", ",a,", "é,ü", "x,é,,y€"]
    base = "ab,cd ef,g,hij ,klmn,,opq r,stu,vw ,xyz"
    for n in [6, 7, 8, 9, 15, 16, 17, 23, 24, 25, 33]:
        out.append(base[:n])
        out.append((base * 3)[:n] + "é")
    for n in [255, 256, 257, 300]:
        out.append(("a,bc" * 80)[:n])
    return out

def show(s):
    return str(len(s)) + ":" + (s if len(s) < 40 else s[:12] + "..." + s[-12:] + "|" + s[len(s) // 2])

for t in texts():
    for maxsplit in [-1, 0, 1, 2, 100]:
        parts = t.split(",", maxsplit)
        print(len(parts), [show(p) for p in parts[:3]], [show(p) for p in parts[-2:]])
    print(show(t.replace(",", "")), show(t.replace(",", ";")), show(t.replace(" ", "")))
    print(show(t.replace(",", "", 2)), show(t.replace(",", "--")), show(t.replace("é", "e")))
    print(t.count(","), t.count(" "), t.count("a"), t.count(",,"), t.count("ab"), t.count("é"))
    print(t.find(","), t.find("hij"), t.find("klmn,,o"), t.find("a,bca,bc"), t.find("a,bca,bca"), t.rfind(","))
    print(t.find("cd", 3), t.find(",", -5), t.find("g,h", 2, 12), t.count(",", 3, 20), t.find("é"))

needles = ["aa", "aab", "abab", "aaaaaaab", "aaaaaaaab", "ba", "b", "abb", "aaaa"]
hay = ["aaaaaaaaaaaaaaab", "abababababababab", "aabaabaabaab", "b" + "a" * 20, "ab" * 3 + "é" + "ab" * 9]
for h in hay:
    print([h.find(n) for n in needles], [h.count(n) for n in needles], [h.rfind(n) for n in needles])
    print([h.find(n, 5) for n in needles], [h.find(n, 1, 9) for n in needles])

affixes = ["", "a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghi", "abcdefghijklmnop", "abcdefghijklmnopq", "pq", "nopq", "hijklmnopq", "é", "xbcdefgh", "abcdefgx"]
for s in ["abcdefghijklmnopq", "abcdefgh", "abc", "", "éabc"]:
    print([s.startswith(a) for a in affixes], [s.endswith(a) for a in affixes])
    print(s.startswith(("x", "ab")), s.endswith(("q", "z")), s.startswith("bc", 1), s.endswith("ab", 0, 2))

for s in ["  spaced  ", "\t\n x \x0b\x0c\r", "\x1c\x1dsep\x1e\x1f", "", "   ", "no", " nb ", "　ideo　", " é ", "é  ", "  é", "  mixed   "]:
    print([[ord(c) for c in x] for x in [s.strip(), s.lstrip(), s.rstrip(), s.strip(None)]], len(s.strip()), s.strip()[-1:] == s.rstrip()[-1:])
    print(s.isspace(), s.isdigit(), s.isalpha(), s.isalnum())

for s in ["0123456789", "12a", "", "abcXYZ", "abc1", "abc_", " ", "é", "éa1", "A" * 17, "9" * 30]:
    print(s.isdigit(), s.isnumeric(), s.isdecimal(), s.isalpha(), s.isalnum(), s.isspace(), s.isupper(), s.islower())

for s in ["0", "7", "-0", "+5", " 42 ", "\t-17\n", "1_000", "000123", "123456789012345678", "-123456789012345678", "999999999999999999", "9223372036854775807", "-9223372036854775808", "00"]:
    n = int(s)
    print(n, n // 2, int(s, 10), int(s[:6], base=16))

word = ""
lens = []
for ch in "short words grow one char at a time until they pass the buffered joins, é and €":
    word += ch
    lens.append(len(word))
print(word, lens[::9], word[60:70], word[-3:])

for t in ["a,b", "a,b,c,d,e", "", "x,é"]:
    parts = t.split(",")
    first = parts[0]
    for k in range(9):
        parts.append(str(k) + first)
    parts[0] = parts[-1].upper()
    parts.insert(1, parts.pop())
    del parts[2]
    print(parts, first, len(parts), ",".join(parts).title())

for s in ["ab cd", "Crème BRÛLÉE", word, word[:20] + "x", "ÀÉÎ õü", "", "1st 2nd", "aé" * 9]:
    print(s.upper(), s.lower(), s.title(), s.swapcase(), s.capitalize(), len(s.upper()))
