select CODIGO, NOME from T
where NOME like :WordSearch