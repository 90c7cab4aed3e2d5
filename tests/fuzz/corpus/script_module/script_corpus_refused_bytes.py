# expect: 17
x = b"raw"
