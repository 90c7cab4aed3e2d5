# expect: 17
x = "a" f"b"
