for i in range(3):
    if i == 1:
        continue
    print(i)
else:
    pass

while True:
    break
else:
    print("never")

for i, (a, b) in enumerate(pairs):
    pass

for x in 1, 2, 3:
    pass

if a: b = 1; c = 2
while a: a -= 1
