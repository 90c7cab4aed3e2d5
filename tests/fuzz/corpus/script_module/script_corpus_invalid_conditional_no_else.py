# expect: 12
x = a if b
