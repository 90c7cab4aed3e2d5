a = "double"
b = 'single'
c = """triple
quoted"""
d = '''also
triple'''
e = r"raw \d"
f = f"formatted {a} and {b!r}"
g = "joined " "together"
h = "escapes \n \t \\ \" \x41"
i = Rf"{a}"
