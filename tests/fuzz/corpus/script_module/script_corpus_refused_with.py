# expect: 22
with open("f") as g: pass
