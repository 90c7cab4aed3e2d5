# expect: 22
x = await y
