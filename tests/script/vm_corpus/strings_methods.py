# String methods: case, search, strip, replace, split and join, predicates, padding and chains of them.
s = "  The Quick Brown Fox  "
print(s.strip(), "|" + s.lstrip() + "|", "|" + s.rstrip() + "|")
print(s.lower(), s.upper(), s.strip().title(), "hello world".capitalize(), "MiXeD".swapcase())
t = "banana"
print(t.find("an"), t.find("an", 2), t.find("x"), t.rfind("an"), t.index("n"), t.count("a"), t.count("an"))
print(t.replace("a", "o"), t.replace("a", "o", 2), t.startswith("ba"), t.endswith("na"), t.startswith("na", 2))
print("xxhixx".strip("x"), "..a..".lstrip("."), "..a..".rstrip("."))
print("42".isdigit(), "4a".isdigit(), "abc".isalpha(), "ab1".isalnum(), "   ".isspace(), "Abc".islower(), "ABC".isupper())
print("a\nb\nc".splitlines(), "k=v=w".partition("="), "k=v=w".rpartition("="), "a b c".rsplit(" ", 1))
print("7".zfill(3), "-7".zfill(4), "ab".center(6, "*"), "ab".ljust(5, "."), "ab".rjust(5))
words = "the cat sat on the mat".split()
print(" ".join(w.capitalize() for w in words), sorted(set(words)), words.count("the"))
print("  Some Words Here ".strip().lower().replace(" ", "_").split("_"))
print("CSV,line,with,fields".lower().split(",")[1].upper().center(10, "-"))
